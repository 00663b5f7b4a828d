#pragma once
// The coin burst of a scene (the chest room and the skin shop pay out with it), from the layout's "coinEffect"
// tuning and the coin template's effect coin.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine {
class Scene;
}

namespace clackway {

class CoinEffect3D;

// {"numOfCoin", "interval", "coinExtendFactor", "scaleFactor", "coinRotateVec", "coinRotateSpeed",
// "moveDurationPerOne", "zPosition"}, all required; a missing or wrong one throws ContentError naming file and field.
CoinEffect3D& CreateCoinEffect(engine::Scene& scene, const nlohmann::json& tuning, std::string_view file);

}  // namespace clackway
