#pragma once
// The JSON helpers in one include: parsing, writing, carried numbers and typed reading.

#include "base/JsonDump.h"
#include "base/JsonNumber.h"
#include "base/JsonParse.h"
#include "base/JsonRead.h"
