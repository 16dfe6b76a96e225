// The local back end. Its services are added one by one.
int main()
{
    return 0;
}
