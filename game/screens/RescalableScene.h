#pragma once
// A scene that lays itself out again for a new UI scale (after a window
// change or a change of the "uiScale" setting).
namespace Zov {

class RescalableScene {
public:
    virtual ~RescalableScene() = default;
    virtual void Rescale(float uiScale) = 0;
};

}  // namespace Zov
