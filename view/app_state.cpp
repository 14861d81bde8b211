/*
 * Holds the one AppState, built on the first call to appState().
 */
#include "app_state.h"

AppState& appState()
{
    static AppState state;
    return state;
}
