/*
 * Turns the command-line arguments into an Options value. Each option is registered with a
 * callback that checks its text and writes into the local Options; an empty string returned means
 * accepted, other text is the message for the user. Only then does Parse run over the arguments,
 * and the filled Options is returned if it succeeds.
 */
#include "app/common/command_line.h"
#include "app/sim/sim_driver.h"
#include "editor/level_editor_scene.h"

namespace Vialora::Sim {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    App::CommandLine cl;
    // The callbacks hold o by reference, which works because Parse is called before this function
    // returns.
    cl.Flag("--dev", [&] { o.dev = true; });
    cl.Value("--assets", [&](const std::string& v) -> std::string {
        o.assets = v;
        return "";
    });
    cl.Value("--data", [&](const std::string& v) -> std::string {
        o.data = v;
        return "";
    });
    cl.Value("--device", [&](const std::string& v) -> std::string {
        o.device = v;
        return "";
    });
    cl.Value("--screen", [&](const std::string& v) -> std::string {
        return App::ReadScreenSize(v, o.screenWidth, o.screenHeight) ? "" : "--screen takes WxH, for example 1080x1920";
    });
    cl.Value("--safe-area", [&](const std::string& v) -> std::string {
        return App::ReadInsets(v, o.safeArea)
                   ? ""
                   : "--safe-area takes LEFT,TOP,RIGHT,BOTTOM in pixels, for example 0,132,0,102";
    });
    cl.Value("--seed", [&](const std::string& v) -> std::string {
        long long s = 0;
        // The upper bound is that of the signed type and the lower one is 0, so the cast to
        // uint64_t below cannot change the value.
        if (!App::ReadInteger(v, 0, std::numeric_limits<long long>::max(), s)) return "--seed takes a whole number";
        o.seed = static_cast<uint64_t>(s);
        return "";
    });
    cl.Value("--now", [&](const std::string& v) -> std::string {
        // A text that does not parse leaves o.now empty, and that same emptiness selects the
        // message.
        o.now = Engine::LocalDateTime::ParseIso(v);
        return o.now ? "" : "--now takes a local date and time YYYY-MM-DDTHH:MM:SS";
    });
    cl.Value("--scene", [&](const std::string& v) -> std::string {
        if (v != LevelEditor::kLevelEditorScene) return "--scene takes LevelEditor";
        o.scene = v;
        return "";
    });
    cl.Value("--ads", [&](const std::string& v) -> std::string {
        auto mode = Engine::DemoAdNetwork::ParseMode(v);
        // Written only for a known mode, so a refused word leaves the default in place.
        if (mode) o.ads = *mode;
        return mode ? "" : "--ads takes fill, nofill or showfail";
    });
    cl.Value("--push", [&](const std::string& v) -> std::string {
        if (v != "available" && v != "unavailable") return "--push takes available or unavailable";
        o.pushAvailable = v == "available";
        return "";
    });
    // On failure the partly filled Options is dropped, so a caller sees either a complete set or
    // none.
    if (!cl.Parse(args, error)) return std::nullopt;
    return o;
}

}  // namespace Vialora::Sim
