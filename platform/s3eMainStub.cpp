// Placeholder platform main until the device module lands.
int s3eMain(int, char**) { return 0; }
