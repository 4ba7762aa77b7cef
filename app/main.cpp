#include "app/programstart.h"

int main(int argc, char **argv)
{
    return vl::RunProgram(argc, argv);
}
