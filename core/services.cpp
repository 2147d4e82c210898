/*
 * Holds the single GameServices instance, built empty on first call.
 */
#include "core/services.h"

GameServices& Services() {
    static GameServices services;
    return services;
}
