// What a frame draws: nodes queue their pictures here while the scene is visited.
#pragma once

namespace rt {

class RenderQueue {
public:
    virtual ~RenderQueue() = default;
};

} // namespace rt
