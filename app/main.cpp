// Process entry: hands the arguments to the platform main.
int s3eMain(int argc, char** argv);

int main(int argc, char** argv) { return s3eMain(argc, argv); }
