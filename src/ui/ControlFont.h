#pragma once

#include <QFont>

/// The font of labels, check boxes, edit boxes and drop-down lists; where the system lacks
/// it, a sans-serif face of the same height stands in.
QFont controlFont();
