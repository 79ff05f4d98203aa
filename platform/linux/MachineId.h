#pragma once
// Machine identity internals, open to the tests.

// The identity from the first of the files that holds one (32 hexadecimal
// digits, as systemd and D-Bus write them), formatted as a GUID text; the
// rules of s3eGetMachineGuid apply to out and size.
void s3eReadMachineGuidFrom(const char* const* files, int fileCount, char* out, unsigned int* size);
