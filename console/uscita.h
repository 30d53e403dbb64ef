// Interno alla libreria: lo svuotamento dell'uscita bufferizzata.
#pragma once

namespace console::dettaglio {

// Manda allo schermo tutto quanto e' stato scritto finora.
void svuota_uscita();

}  // namespace console::dettaglio
