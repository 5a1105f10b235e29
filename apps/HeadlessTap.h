#pragma once
// How the scripted players touch the game: the way the renderer delivers a tap, as pointer
// events to every pointer handler on the node, at the start of the next step.

#include "engine/Engine.h"

enum class TapEvents { ClickOnly, DownThenClick };

void PostTap(engine::Engine& engine, engine::Node& node, TapEvents events = TapEvents::ClickOnly);
