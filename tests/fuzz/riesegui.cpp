// Senza libFuzzer (GCC, o la compilazione normale): il bersaglio rilegge i
// file del corpus dati come argomenti (file o cartelle), cosi' ogni caso
// trovato dal fuzzing resta una prova in tutte le compilazioni.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n);

namespace {

void prova(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::vector<char> dati((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dati.data()), dati.size());
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t provati = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            std::vector<std::filesystem::path> file;
            for (const auto& voce : std::filesystem::directory_iterator(p))
                if (voce.is_regular_file())
                    file.push_back(voce.path());
            std::sort(file.begin(), file.end());
            for (const auto& f : file) {
                prova(f);
                ++provati;
            }
        } else {
            prova(p);
            ++provati;
        }
    }
    std::printf("%zu casi del corpus riletti senza errori\n", provati);
    return provati > 0 ? 0 : 1;
}
