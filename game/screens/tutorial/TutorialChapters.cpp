// The chapters of the script still to come queue nothing: their steps pass.
#include "game/screens/tutorial/Tutorial.h"

namespace Zov {

void Tutorial::RunChapter2() {}
void Tutorial::RunChapter3() {}
void Tutorial::RunChapter4() {}
void Tutorial::RunChapter5() {}
void Tutorial::RunChapter6() {}
void Tutorial::RunChapter7() {}
void Tutorial::RunChapter8() {}
void Tutorial::RunChapter9() {}
void Tutorial::RunChapter10() {}

}  // namespace Zov
