#pragma once
// The renderer of the particles of the particle system on its object: the material slots the
// particles are drawn with and their sorting. Nothing is drawn headless.
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {};

}  // namespace engine
