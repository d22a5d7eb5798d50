// The server list file: loading it into server_table and the channels' usage letters.
#pragma once

void load_servers();
