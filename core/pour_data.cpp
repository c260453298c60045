/*
 * Turns the JSON text of the two tuning resources into plain structs, keeping array order so that
 * entries can be looked up by index. The two parsers walk the root list and hand nested pieces to
 * the small readers above them. Absent fields fall back to zero or an empty list, while a value of
 * the wrong type throws and ends the whole parse.
 */
#include "core/pour_data.h"

#include <nlohmann/json.hpp>

namespace Vialora {
namespace {
using nlohmann::json;

glm::vec3 Vec3(const json& j) {
    // A null or a number here becomes the zero vector, but an object with a text "x" still throws.
    if (!j.is_object()) return glm::vec3(0.0f);
    return {j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f)};
}

std::vector<DataPositionAndAngle> Placements(const json& list) {
    std::vector<DataPositionAndAngle> out;
    // A list that is present but null passes the caller's default, so it is caught here and reads
    // as empty.
    if (!list.is_array()) return out;
    for (const json& e : list) {
        DataPositionAndAngle d;
        d.deltaStartPoint = Vec3(e.value("deltaStartPoint", json::object()));
        d.deltaEndPoint = Vec3(e.value("deltaEndPoint", json::object()));
        d.startAngle = e.value("startAngle", 0.0f);
        d.endAngle = e.value("endAngle", 0.0f);
        out.push_back(d);
    }
    return out;
}

std::vector<SurfaceIdlePosition> Offsets(const json& list) {
    std::vector<SurfaceIdlePosition> out;
    if (!list.is_array()) return out;
    for (const json& e : list) out.push_back({e.value("yLocalPosition", 0.0f)});
    return out;
}
}  // namespace

std::optional<DataPour> ParseDataPour(std::string_view text, std::string* error) {
    try {
        const json root = json::parse(text);
        DataPour data;
        // `at` throws when the key is missing, so a root without this list is an error, not an
        // empty table.
        for (const json& h : root.at("holderDataPours")) {
            HolderDataPour d;
            d.lineRightPoin = Vec3(h.value("lineRightPoin", json::object()));
            d.lineLeftPoin = Vec3(h.value("lineLeftPoin", json::object()));
            d.contentPoin = h.value("contentPoin", 0.0f);
            d.listFour = Placements(h.value("listFour", json::array()));
            d.listFive = Placements(h.value("listFive", json::array()));
            data.holderDataPours.push_back(std::move(d));
        }
        return data;
    } catch (const std::exception& e) {
        // The caller may pass null to ignore the message.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<SurfaceIdleDatas> ParseSurfaceIdleDatas(std::string_view text, std::string* error) {
    try {
        const json root = json::parse(text);
        SurfaceIdleDatas data;
        for (const json& s : root.at("surfaceIdleDatas"))
            data.surfaceIdleDatas.push_back(
                {Offsets(s.value("listFour", json::array())), Offsets(s.value("listFive", json::array()))});
        return data;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace Vialora
