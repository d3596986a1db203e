#include "app/GameProbe.h"

GameProbe& GameProbe::Instance() {
    static GameProbe probe;
    return probe;
}
