#pragma once
// Registers every component type that scene files may name: the platform's widgets and
// the app's components. Safe to call more than once.
void RegisterComponents();
