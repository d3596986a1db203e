#include "app/Application.h"

int main(int argc, char** argv) { return application::Main(argc, argv); }
