#pragma once
// Where an event goes: both services (attribution first), attribution only, or product
// analytics only.

enum class DottingType { None = 0, Af = 1, Tga = 2 };
