// A record of the names the program asked for and the shipped data lacks:
// string keys without a text, images, sounds and description files not
// found. Off unless a test or a debug run turns it on, so a lookup costs one
// flag test.
#pragma once

#include <string>
#include <vector>

namespace Vesk {

class String;

namespace MissingNames {

void SetRecording(bool on);
bool IsRecording();
// kind: "string", "image", "sound", "description"; each kind/name pair is kept once.
void Note(const char* kind, const char* name);
// True the first time a kind/name pair is asked about between two Takes:
// callers check a file's presence only then, so a picture looked up every
// frame costs the disk one check.
bool FirstAsk(const char* kind, const char* name);
// The pairs noted since the last Take, as "kind: name", in the order first noted.
std::vector<std::string> Take();

}  // namespace MissingNames
}  // namespace Vesk
