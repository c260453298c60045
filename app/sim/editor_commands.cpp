/*
 * Carries out the editor lines of a script by calling the handlers of the running level editor's
 * own controls. ExecuteEditorCommand splits off the command word, checks its argument and presses
 * the matching control, with EnterLevel handling the level-number field and TapEditorBottle the
 * pointer. Commands that return early run as many frames as they need themselves, while the others
 * share the single frame at the end. A refused command leaves through the malformed status before
 * its handler is called.
 */
#include "app/sim/editor_commands.h"

#include <ostream>
#include <sstream>

#include "editor/holder_editor.h"
#include "editor/level_editor_manager.h"
#include "editor/level_editor_scene.h"
#include "editor/level_play.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/game_object.h"

namespace Vialora::Sim {
namespace {

using LevelEditor::LevelEditorManager;
using LevelEditor::PopupInfor;

// The rest of the line after `words` words, leading white space dropped: the text typed in a field.
std::string RestAfter(const std::string& line, int words) {
    // For "editor load  12" and two words, the stream is left at "  12" and the result is "12".
    // White space at the end is kept, and a line with too few words gives an empty string.
    std::istringstream in(line);
    std::string w;
    for (int i = 0; i < words; ++i) in >> w;
    std::string rest;
    std::getline(in, rest);
    const size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : rest.substr(start);
}

// Types `text` into the level-number field and presses its OK, if the field is open for `type`;
// otherwise presses the command button first (which may ask a question instead).
void EnterLevel(LevelEditorManager& m, PopupInfor::Type type, const std::string& text) {
    // Both tests are needed: the same pop-up serves loading and saving, so one left open for the
    // other purpose must not take this text.
    auto open = [&] { return m.popupInfor->IsActive() && m.popupInfor->type == type; };
    if (!open()) {
        if (type == PopupInfor::Type::loadLevel)
            m.OnClickLoadLevel();
        else
            m.OnClickSaveLevel();
    }
    // If a question came up instead, the text is dropped. The script answers with ok or cancel
    // and, if the field is still not filled in, gives the command again.
    if (!open()) return;
    m.popupInfor->SetInputText(text);
    m.popupInfor->ClickOK();
}

}  // namespace

LevelEditorManager* Editor() { return LevelEditor::ActiveLevelEditor(); }

void TapEditorBottle(SimDriver& driver, int index) {
    LevelEditorManager* m = Editor();
    if (m && m->_camera && index >= 0 && index < static_cast<int>(m->listHolderEditor.size())) {
        const LevelEditor::HolderEditor* h = m->listHolderEditor[static_cast<size_t>(index)];
        // Half the glass height is taken in the bottle's own space and goes through its transform,
        // so the point follows the bottle wherever it has been placed.
        const glm::vec3 middle = h->transform().TransformPoint({0.0f, LevelEditor::HolderEditor::heightTube / 2, 0.0f});
        const glm::vec3 screen = m->_camera->WorldToScreenPoint(middle);
        driver.Backend().Tap({screen.x, screen.y});
    }
    // Runs even when there was nothing to tap, so a wrong index costs a script the same one frame
    // as a right one.
    driver.Frame();
}

SimDriver::Status ExecuteEditorCommand(SimDriver& driver, const std::string& line, std::ostream& out,
                                       std::string* error) {
    std::istringstream in(line);
    std::string editorWord, sub, arg;
    in >> editorWord >> sub;
    auto malformed = [&](const std::string& m) {
        if (error) *error = m;
        return SimDriver::Status::Malformed;
    };
    LevelEditorManager* m = Editor();
    if (sub.empty()) return malformed("editor takes a command: editor add|remove|tool|color|clear|capacity|...");
    // While the level is played the editor is away; this brings it back as its Close control does.
    if (sub == "back") {
        // Handled before the check for a running editor below, which would refuse this command
        // while a level is being played.
        if (!LevelEditor::LevelPlay::Active()) return malformed("editor back: no level is being played");
        LevelEditor::LevelPlay::Back();
        // Two frames, as for play: the change of scene falls between them.
        driver.Frame();
        driver.Frame();
        return SimDriver::Status::Ok;
    }
    if (!m) return malformed("editor: the level editor is not running (start vialora-sim with --scene LevelEditor)");
    const std::string rest = RestAfter(line, 2);
    // The whole argument must be one integer, with white space allowed after it: "3 " passes,
    // while "3x", "3 4" and an empty argument fail.
    auto number = [&](int& v) {
        std::istringstream n(rest);
        return static_cast<bool>(n >> v) && (n >> std::ws).eof();
    };

    if (sub == "state") {
        // A script sees the solver's figures of the board it made, not of an earlier one.
        m->SettledFigures();
        out << LevelEditor::EditorStateJson(*m) << "\n";
        return SimDriver::Status::Ok;
    }
    if (sub == "play") {
        if (!rest.empty()) return malformed("editor play takes no arguments");
        m->OnClickPlayLevel();
        driver.Frame();  // the switch to the game happens between frames
        driver.Frame();
        return SimDriver::Status::Ok;
    }
    if (sub == "solution") {
        if (!rest.empty()) return malformed("editor solution takes no arguments");
        // The replay is given at most 60 * 120 = 7200 frames, so one that never reaches its last
        // pour cannot hang the script. No frame is run between the last pour and the printed
        // state, or the line could show the board already put back.
        m->OnClickSolve();
        // Played to its last pour; the line shows that board, which the replay then puts back.
        for (int i = 0; i < 60 * 120 && m->IsReplaying() && m->ReplayStep() < m->ReplayLength(); ++i) driver.Frame();
        out << LevelEditor::EditorStateJson(*m) << "\n";
        return SimDriver::Status::Ok;
    }
    if (sub == "tap") {
        int i = 0;
        if (!number(i)) return malformed("editor tap takes a bottle index: editor tap I");
        // Returns without the shared frame below because TapEditorBottle has already run one.
        TapEditorBottle(driver, i);
        return SimDriver::Status::Ok;
    }
    if (sub == "color") {
        int id = 0;
        // The check comes before the indexing. With 13 buttons 0 to 12 pass, and 12 presses the
        // same button as clear.
        if (!number(id) || id < 0 || id >= static_cast<int>(m->arrayButtonCollor.size()))
            return malformed("editor color takes a palette index 0.." +
                             std::to_string(static_cast<int>(m->arrayButtonCollor.size()) - 1));
        m->arrayButtonCollor[static_cast<size_t>(id)]->Click();
    } else if (sub == "clear") {
        // The clear button is the palette's last.
        m->arrayButtonCollor.back()->Click();
    } else if (sub == "tool") {
        if (rest == "pick")
            m->OnClickPickColor();
        else if (rest == "shuffle")
            m->OnClickShuffleColor();
        else
            return malformed("editor tool takes pick or shuffle");
    } else if (sub == "capacity") {
        // The text goes to the handler as typed, so a bad capacity is not a malformed line here.
        m->OnEndEditNumberWater(rest);
    } else if (sub == "load" || sub == "save") {
        EnterLevel(*m, sub == "load" ? PopupInfor::Type::loadLevel : PopupInfor::Type::saveLevel, rest);
    } else if (sub == "ok" || sub == "cancel") {
        const bool ok = sub == "ok";
        // At most one pop-up is answered per command, in this order: a notification hides the
        // other two from the script until it is closed. Cancel does nothing to a notification, and
        // with no pop-up up only the frame runs.
        if (m->popupNotification->IsActive()) {
            if (ok) m->popupNotification->ClickOK();
        } else if (m->popupWarning->IsActive()) {
            ok ? m->popupWarning->ClickOK() : m->popupWarning->ClickCancel();
        } else if (m->popupInfor->IsActive()) {
            ok ? m->popupInfor->ClickOK() : m->popupInfor->ClickCancel();
        }
    } else if (sub == "open") {
        int n = 0;
        if (!number(n) || n <= 0) return malformed("editor open takes a level number: editor open N");
        m->OnClickOpenLevel(n);
    } else if (!rest.empty() && (sub == "add" || sub == "remove" || sub == "reset" || sub == "validate")) {
        // Catches an argument given to any of these four in one place, so the branches below can
        // press their controls without looking at it.
        return malformed("editor " + sub + " takes no arguments");
    } else if (sub == "add") {
        m->OnClickAddTube();
    } else if (sub == "remove") {
        m->OnClickRemoveTube();
    } else if (sub == "reset") {
        m->OnClickReset();
    } else if (sub == "validate") {
        m->OnClickValidate();
    } else {
        return malformed("editor: unknown command '" + sub + "'");
    }
    // Gives the pressed control one frame to take effect before the script's next line.
    driver.Frame();
    return SimDriver::Status::Ok;
}

}  // namespace Vialora::Sim
