#pragma once

class TMainForm;

/// Everything the report action does before it saves: fills the report pane from the log
/// panes and the hash table and adds the opening protocol line. The command line builds its
/// report with it too, so the window and the command line give the same bytes. A table date
/// that is not a number raises platform::ConvertError; the pane then keeps what it has so far.
void BuildReport(TMainForm& form);
