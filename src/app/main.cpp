#include <cstdio>

int main() {
    std::puts("ashgrove");
    return 0;
}
