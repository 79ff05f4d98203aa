#pragma once
// The render device every renderer, texture and shader program draws
// through: the platform's OpenGL device unless another one (the recording
// device of the tests) has been put in its place.
#include "engine/app/render/RenderTypes.h"
#include "platform/linux/RenderDevice.h"

namespace Vesk {

RenderDevice& GetRenderDevice();
// Null puts the platform's device back.
void SetRenderDevice(RenderDevice* device);

}  // namespace Vesk
