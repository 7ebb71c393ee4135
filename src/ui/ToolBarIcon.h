#pragma once

#include <QIcon>
#include <QStyle>

class QPalette;

/// The picture of a tool bar button and its lighter twin for the button under the pointer,
/// drawn so that it stands out from the palette's buttons.
QIcon toolBarIcon(QStyle::StandardPixmap picture, const QPalette& palette);
