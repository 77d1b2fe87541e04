/*
 * Hands the command line to runGenerate and exits with its status.
 */
#include "cli/generate.h"

int main(int argc, char** argv) {
    return rowsmith::runGenerate(argc, argv);
}
