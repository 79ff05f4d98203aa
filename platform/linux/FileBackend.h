#pragma once
// Host file system back end of the file drives, over POSIX.
#include "platform/s3eFileInternal.h"

// The back-end table that serves every drive.
const s3eFileSystemType* s3eFileHostFileSystem();
// Clears the back end's open-file pool and its cached folder listings.
void s3eFileHostReset();
// Closes host files left open (module stop).
void s3eFileHostCloseAll();
