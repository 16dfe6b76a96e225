// Stand-in for the contactless reader tool. It grows with the reader bridge.
int main()
{
    return 0;
}
