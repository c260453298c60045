#include "app/common/command_line.h"
#include "app/sim/sim_driver.h"

namespace Vialora::Sim {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    App::CommandLine cl;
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
    cl.Value("--seed", [&](const std::string& v) -> std::string {
        long long s = 0;
        if (!App::ReadInteger(v, 0, std::numeric_limits<long long>::max(), s)) return "--seed takes a whole number";
        o.seed = static_cast<uint64_t>(s);
        return "";
    });
    cl.Value("--now", [&](const std::string& v) -> std::string {
        o.now = Engine::LocalDateTime::ParseIso(v);
        return o.now ? "" : "--now takes a local date and time YYYY-MM-DDTHH:MM:SS";
    });
    cl.Value("--push", [&](const std::string& v) -> std::string {
        if (v != "available" && v != "unavailable") return "--push takes available or unavailable";
        o.pushAvailable = v == "available";
        return "";
    });
    if (!cl.Parse(args, error)) return std::nullopt;
    return o;
}

}  // namespace Vialora::Sim
