#pragma once
// A stable identity of the machine, used as the engine's device identity.

// Writes the identity text ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", with its
// terminating zero) into out when *size is larger than the text; otherwise,
// or when the identity cannot be read, out is left untouched. *size is not
// changed.
void s3eGetMachineGuid(char* out, unsigned int* size);
