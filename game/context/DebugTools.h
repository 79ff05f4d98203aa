#pragma once
// Whether the program carries its developer tools: the credits' tap code that
// switches debug mode, the value editor over the table and the components
// preview. A build for players is configured with -DCIV_DEBUG_TOOLS=OFF,
// which leaves their code out.
#ifndef CIV_DEBUG_TOOLS
#define CIV_DEBUG_TOOLS 0
#endif

namespace Zov {

inline constexpr bool kDebugTools = CIV_DEBUG_TOOLS != 0;

}  // namespace Zov
