/*
 * Sets the form up and routes its events. The constructor checks the services, builds the protocol
 * on them, gives the controls their start states and connects the handlers last. From then on most
 * control events run through guard(), which turns an exception into an error box, while protocol
 * lines go through the thin add functions to protocol_, with the log file's name taken from
 * files_.
 */
#include "core/form/TMainForm.h"

#include "platform/Error.h"
#include "platform/Paths.h"

#include <exception>
#include <functional>
#include <stdexcept>

namespace {

// Runs while env_ is being initialised, before the protocol's initialiser dereferences the dialogs
// and the clock; a null service therefore ends the construction with an exception.
FormEnvironment requireServices(FormEnvironment environment) {
    if (environment.dialogs == nullptr || environment.clock == nullptr ||
        environment.processes == nullptr) {
        throw std::invalid_argument("the form needs dialogs, a clock and a process starter");
    }
    return environment;
}

} // namespace

// Members are initialised in the order the class declares them: env_ has to stay ahead of saves_
// and protocol_, which read it, as the environment parameter has been moved from by then.
TMainForm::TMainForm(FormEnvironment environment, QObject* parent)
    : QObject(parent), env_(requireServices(std::move(environment))),
      saves_(platform::SaveOptions{platform::directoryPart(env_.executablePath), env_.saveSteps}),
      protocol_(protocolPane_, *env_.dialogs, *env_.clock, env_.locale) {
    setUpActions();
    tb4GenerateBuildHashTable = &a4Disabled;
    cb4Debug.setChecked(true);
    cb4EuroFiles.setEnabled(false);
    cb4changeStartlocation.setEnabled(false);
    e4StartLocation.setEnabled(false);
    e4StartHarbour.setEnabled(false);
    m4ZorvDirectory.setEnabled(false);
    cb4ZorvDirectory.setEnabled(false);
    a4AuditGameFiles.setEnabled(false);
    // Comes after the start states, so that setting those runs none of the handlers connected
    // here.
    connectHandlers();
}

TMainForm::~TMainForm() = default;

bool TMainForm::systemMode() const {
    return !env_.arguments.empty() && env_.arguments.front() == "system";
}

void TMainForm::guard(const std::function<void()>& handler) {
    // Declared outside the try block, so the operation still lasts while the error box is shown.
    // With nested guards the inner one catches the exception, and the outer handler goes on.
    const Protocol::Operation inside(protocol_);
    try {
        handler();
    } catch (const std::exception& e) {
        // An error names the files it concerns in the tool's form; the box names them as the
        // system does.
        dialogs().showError(platform::shownPath(e.what()));
    }
}

std::string TMainForm::timeStamp() const {
    return protocol_.timeStamp();
}

void TMainForm::addLog(std::string_view line) {
    protocol_.add(line);
}

void TMainForm::addLogEvent(std::string_view text) {
    protocol_.addEvent(text);
}

void TMainForm::addLogLines(LineBlock lines) {
    protocol_.addLines(std::move(lines), files_.logFileName);
}

void TMainForm::OnLogChange() {
    // A line that cannot be written is shown as an error; the operation that added it goes on.
    protocol_.writeLastLine(files_.logFileName);
}

// Slots connected without guard() get no error box, so they must let no exception out into Qt's
// signal delivery.
void TMainForm::connectHandlers() {
    connect(&PageControl, &PageSet::userSwitched, this,
            [this] { guard([this] { PageControlChange(); }); });
    connect(&ApplicationHint, &EditBox::changed, this,
            [this] { guard([this] { SetStatusText(); }); });
    connect(&stv4ZorvDirectory, &FolderTree::currentChanged, this,
            [this] { guard([this] { stv4ZorvDirectoryBrowse(); }); });
    connect(&stv4Codebase, &FolderTree::focusEntered, this,
            [this] { guard([this] { stv4CodebaseEnter(); }); });
    connect(&stv4Codebase, &FolderTree::focusLeft, this,
            [this] { guard([this] { stv4CodebaseExit(); }); });
    // The user's choice of a start location; filling the list and the program's own choices
    // do not run it.
    connect(&cb4StartLocation, &ComboBox::selected, this,
            [this] { guard([this] { cb4StartLocationSelect(); }); });
    connect(&m4Hashes, &Pane::changed, this, &TMainForm::updateAuditState);
    connect(&session_, &GameSession::stateChanged, this, &TMainForm::onSessionStateChanged);
    connect(&session_, &GameSession::runningTick, this,
            [this] { guard([this] { followLiveLogs(); }); });
    // A change in either box looks up the list entry again. Showing that entry is the program's
    // own choice, so cb4StartLocationSelect() does not run in turn.
    for (EditBox* box : {&e4StartLocation, &e4StartHarbour}) {
        connect(box, &EditBox::changed, this, &TMainForm::showSavedStartLocation);
    }
    connectFoundGames();
}
