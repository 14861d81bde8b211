#pragma once

// Registers the sample module's proxy tour command, PROXYTOUR.
void registerProxyTour();
