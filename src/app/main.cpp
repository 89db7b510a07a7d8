/*
 * Hands the command line to RunCli and exits with its result.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return ashgrove::RunCli(argc, argv); }
