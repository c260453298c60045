#pragma once
// Per-skin tuning read from the resources "dataPour" and "surfaceIdleDatas".
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace Vialora {

struct DataPositionAndAngle {
    glm::vec3 deltaStartPoint{0.0f};
    glm::vec3 deltaEndPoint{0.0f};
    float startAngle = 0.0f;
    float endAngle = 0.0f;
};

struct HolderDataPour {
    glm::vec3 lineRightPoin{0.0f};
    glm::vec3 lineLeftPoin{0.0f};
    float contentPoin = 0.0f;
    std::vector<DataPositionAndAngle> listFour;
    std::vector<DataPositionAndAngle> listFive;
};

struct DataPour {
    std::vector<HolderDataPour> holderDataPours;
};

struct SurfaceIdlePosition {
    float yLocalPosition = 0.0f;
};

struct SurfaceIdleData {
    std::vector<SurfaceIdlePosition> listFour;
    std::vector<SurfaceIdlePosition> listFive;
};

struct SurfaceIdleDatas {
    std::vector<SurfaceIdleData> surfaceIdleDatas;
};

// Both return nothing (and set *error) for text that is not the expected JSON.
std::optional<DataPour> ParseDataPour(std::string_view text, std::string* error);
std::optional<SurfaceIdleDatas> ParseSurfaceIdleDatas(std::string_view text, std::string* error);

}  // namespace Vialora
