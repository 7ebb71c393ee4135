#pragma once

/// Lets the window handle what is pending now (repaints, input, the actions chosen, timers)
/// and returns. The only place where the tool handles events in the middle of an operation:
/// the game session's wait and a job's progress box call it, nothing else does.
void handlePendingEvents();
