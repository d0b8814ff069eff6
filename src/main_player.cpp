#include <vorn/util/version.h>

#include <iostream>

int main()
{
    std::cout << vorn::copyright() << std::flush;
    return 0;
}
