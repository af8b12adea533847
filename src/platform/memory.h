#pragma once
// Hands memory the process has freed back to the system.

// Called after an arena's bodies are released: their large, mostly
// untouched lists would otherwise leave the freed heap pages resident, and
// the resident size would creep up bout after bout as new lists land on
// pages that earlier ones had touched.
void returnFreeMemory();
