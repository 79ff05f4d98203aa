#pragma once
// Names and conversions the data-tree tests share.
#include <string>

#include "engine/core/Config.h"

using Vesk::Config;
using Vesk::ConfigMapping;
using Vesk::ConfigScalar;
using Vesk::ConfigSequence;
using Vesk::RefPtr;

// A tree's text as a std::string, embedded NULs included.
inline std::string S(const Vesk::String& s) { return std::string(s.CStr(), size_t(s.Length())); }
