// Écriture de toute la configuration (bouton « Sauver » des options).
#pragma once

struct TEtat;

void SauverConfiguration(TEtat& etat);
