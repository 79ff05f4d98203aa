#pragma once
// Conversion of a parsed XML node (and its descendants) into a data tree.
#include <pugixml.hpp>

#include "engine/core/Config.h"

namespace Vesk {

// A document gives a mapping keyed by its root element's name; an element a
// mapping of its attributes and child elements; other nodes give null.
RefPtr<Config> FromXmlNode(const pugi::xml_node& node);

}  // namespace Vesk
