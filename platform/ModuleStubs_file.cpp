// Placeholder start for the file module until it lands.
#include "platform/s3eModules.h"

int s3eFileInit() { return 0; }
void s3eFileTerminate() {}
int s3eFileSetupDataPaths() { return 0; }
void s3eFileSetupTempDrive() {}
void s3eFileApplyConfig() {}
