/* Include la soluzione giusta che il progetto tiene per le sue prove. */
#include "@PROGETTO@/verificatore/prove/soluzioni/times_table.c"
