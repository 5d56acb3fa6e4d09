/*
 * Turns a broken property into a message on stderr and an abort.
 */
#include "support/property.h"

#include <cstdio>
#include <cstdlib>

void require(bool holds, const std::string& property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property.c_str());
    std::abort();
}
