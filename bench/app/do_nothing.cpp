// The cheapest program there is: the floor under the start-up's 59 command runs.
int main() {
    return 0;
}
