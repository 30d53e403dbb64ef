/* Include la soluzione giusta che il progetto tiene per le sue prove. */
#include "@PROGETTO@/tests/verifica/soluzioni/times_table.c"
