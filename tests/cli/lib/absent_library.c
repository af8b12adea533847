/* A library, and a module that cannot load without it. */
int kelvantoAbsentLibrary(void);
#ifdef KELVANTO_NEEDS_ABSENT
int kelvantoNeedsAbsent(void) { return kelvantoAbsentLibrary(); }
#else
int kelvantoAbsentLibrary(void) { return 1; }
#endif
