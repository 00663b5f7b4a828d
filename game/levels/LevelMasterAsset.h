#pragma once
// An authored level asset: the level itself plus authoring-only data (the path segments it was drawn
// from and a change stream for the editor tool). Loaded from "<path>.json" under content/.
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/levels/LevelMasterVO.h"
#include "game/levels/SegmentData.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class LevelMasterAsset {
public:
    explicit LevelMasterAsset(LevelMasterVO master, std::vector<SegmentData> segments = {});

    const LevelMasterVO& master() const { return _master; }
    std::span<const SegmentData> segments() const { return _segments; }

    // Authoring: replaces the level and tells the change stream.
    void setMaster(LevelMasterVO master);
    // Emits the level every time the authoring tool changes it.
    engine::rx::Observable<LevelMasterVO> OnChangeAsObservable() const { return _onChange.AsObservable(); }

    // {"master": {"linePoints": [[x, y, z], ...], "stageTemplate": "Stages/Stage01", "goalWidth": 1.5},
    //  "segments": [{"startPoint": [..], "endPoint": [..], "controlPoint": [..], "lineType": "Straight"}]}
    // Throws ContentError naming the file and field.
    static LevelMasterAsset FromJson(const nlohmann::json& json, const std::string& file);
    // The asset at a content path ("levels/set2/Level01"), loaded once and cached by the resources.
    static const LevelMasterAsset& Load(engine::resources::Resources& resources, std::string_view path);

private:
    LevelMasterVO _master;
    std::vector<SegmentData> _segments;
    engine::rx::Subject<LevelMasterVO> _onChange;
};

}  // namespace clackway
